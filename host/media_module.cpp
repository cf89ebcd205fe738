// The sound module (data/, loaded on the first sound): QtMultimedia's
// player and audio output behind the program's MediaOutput.

#include "host_modules.h"

#include <QAudioOutput>
#include <QMediaPlayer>

namespace {

class QtMediaOutput : public talvorin::host::MediaOutput {
public:
    QtMediaOutput() { player_.setAudioOutput(&output_); }

    QString play(const QUrl& source) override {
        player_.stop();
        player_.setSource(source);
        player_.play();
        return player_.error() != QMediaPlayer::NoError ? player_.errorString() : QString();
    }
    void stop() override { player_.stop(); }
    void setVolume(float volume) override { output_.setVolume(volume); }

private:
    QAudioOutput output_;
    QMediaPlayer player_;
};

} // namespace

extern "C" Q_DECL_EXPORT talvorin::host::MediaOutput* talvorin_media_output_create() {
    return new QtMediaOutput;
}

extern "C" Q_DECL_EXPORT int talvorin_media_probe() {
    QMediaPlayer player; // where the backend lacks its plugins, this crashes
    QAudioOutput output;
    player.setAudioOutput(&output);
    return 0;
}
