#pragma once

// Qt implementations of the native plugins that the program registers for
// the app: sound through QtMultimedia, file dialogs, the print dialog, the
// desktop URL handler and a permission handler that grants everything.

#include "platform/native_plugins.h"

#include <QString>

#include <chrono>

namespace talvorin::host {

/// The environment variable that makes the program check the media backend
/// instead of starting the terminal (see runAudioProbe).
inline constexpr char kAudioProbeVariable[] = "TALVORIN_AUDIO_PROBE";

struct QtPluginSettings {
    /// The program that checks, in a process of its own, that the media
    /// backend can make a player: run with kAudioProbeVariable set, it exits
    /// with 0 when it can. Empty: this program.
    QString audioProbeProgram;
    /// A check that takes longer counts as failed.
    std::chrono::milliseconds audioProbeTimeout{10000};
    /// The check waits for the first painted frame of a window (at most
    /// firstFrameWaitLimit), so that starting a second process does not
    /// hold up the program's first picture on screen.
    bool checkAfterFirstFrame = false;
    std::chrono::milliseconds firstFrameWaitLimit{3000};
};

/// The plugins. Sound: the media backend is checked once, in a process of
/// its own, before the first player is made here (where it lacks its
/// plugins, making a player ends the process); where it cannot play, every
/// sound reports why and nothing is made, and audioAvailability says so.
NativePluginRegistry createQtPlugins(QtPluginSettings settings = {});

/// The check itself, for main() when kAudioProbeVariable is set: makes one
/// media player and its output, and returns 0 (a backend that cannot
/// crashes or fails instead).
int runAudioProbe(int argc, char** argv);

} // namespace talvorin::host
