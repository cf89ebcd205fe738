// Test-only functions of the engine test double (talvorin_engine.dll built
// from engine_test_double.cpp), for the other test doubles and the driver.
//
// The double is steered by the environment of the program that loads it:
//   TALVORIN_ENGINE_TEST_DOUBLE_LOG   file that every call is appended to,
//                                     one line each
//   TALVORIN_ENGINE_TEST_DOUBLE_FAIL  "controller": no controller at all;
//                                     "engine" or "view": a controller
//                                     without one
//   TALVORIN_ENGINE_TEST_DOUBLE_FRAMES "manual": a frame is rendered only
//                                     when the driver sends the render
//                                     message to the view; else the frame
//                                     follows a redraw request at once
#ifndef TALVORIN_ENGINE_TEST_DOUBLE_H
#define TALVORIN_ENGINE_TEST_DOUBLE_H

#include "talvorin/engine_embedding.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Appends one line to the log. */
TALVORIN_ENGINE_API void engine_test_double_record(const char* line);
/* The name a registrar was handed out for. */
TALVORIN_ENGINE_API const char*
engine_test_double_registrar_name(talvorin_plugin_registrar_ref registrar);

#ifdef __cplusplus
}
#endif

/* Registered window messages that the view of the double understands. */
#define ENGINE_TEST_DOUBLE_RENDER_MESSAGE L"TalvorinEngineTestDoubleRender"
/* wparam: the new DPI; lparam: left, top, width and height of a suggested
 * frame, 16 bits each from the low end. The view sends WM_DPICHANGED with
 * that rectangle to its top-level window, as Windows does when the window
 * moves to a monitor of another DPI. */
#define ENGINE_TEST_DOUBLE_DPI_MESSAGE L"TalvorinEngineTestDoubleDpiChange"
/* A message of the top-level window that the engine handles first,
 * answering ENGINE_TEST_DOUBLE_PROBE_RESULT. */
#define ENGINE_TEST_DOUBLE_PROBE_MESSAGE L"TalvorinEngineTestDoubleProbe"
#define ENGINE_TEST_DOUBLE_PROBE_RESULT 0x7A1

#endif
