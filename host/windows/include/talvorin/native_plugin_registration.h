/*
 * The registration functions of the five native plugin libraries. Each
 * library (e.g. audio_player_plugin.dll, exports listed in host/windows/
 * imports/) exports one function, which the host calls once with the
 * registrar that the engine hands out for the plugin's registrar name.
 */
#ifndef TALVORIN_NATIVE_PLUGIN_REGISTRATION_H
#define TALVORIN_NATIVE_PLUGIN_REGISTRATION_H

#include "talvorin/engine_embedding.h"

#ifdef TALVORIN_PLUGIN_IMPLEMENTATION
#define TALVORIN_PLUGIN_API __declspec(dllexport)
#else
#define TALVORIN_PLUGIN_API __declspec(dllimport)
#endif

#ifdef __cplusplus
extern "C" {
#endif

TALVORIN_PLUGIN_API void
talvorin_audio_player_plugin_register(talvorin_plugin_registrar_ref registrar);
TALVORIN_PLUGIN_API void
talvorin_file_selector_plugin_register(talvorin_plugin_registrar_ref registrar);
TALVORIN_PLUGIN_API void
talvorin_permission_handler_plugin_register(talvorin_plugin_registrar_ref registrar);
TALVORIN_PLUGIN_API void
talvorin_printing_dialog_plugin_register(talvorin_plugin_registrar_ref registrar);
TALVORIN_PLUGIN_API void
talvorin_url_launcher_plugin_register(talvorin_plugin_registrar_ref registrar);

#ifdef __cplusplus
}
#endif

#endif /* TALVORIN_NATIVE_PLUGIN_REGISTRATION_H */
