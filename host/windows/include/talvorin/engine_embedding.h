/*
 * The UI engine's Windows embedding interface: what the host program needs
 * to put the engine's view into its window. The library that implements it
 * is talvorin_engine.dll (exports listed in host/windows/imports/
 * talvorin_engine.def); on Windows the app library's build provides it by
 * hosting the app's widgets in the view's child window.
 *
 * Threading: every function is called on the thread that owns the host's
 * window and its message loop.
 */
#ifndef TALVORIN_ENGINE_EMBEDDING_H
#define TALVORIN_ENGINE_EMBEDDING_H

#include <stdbool.h>
#include <stddef.h>
#include <windows.h>

#ifdef TALVORIN_ENGINE_IMPLEMENTATION
#define TALVORIN_ENGINE_API __declspec(dllexport)
#else
#define TALVORIN_ENGINE_API __declspec(dllimport)
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef struct talvorin_view_controller* talvorin_view_controller_ref;
typedef struct talvorin_engine* talvorin_engine_ref;
typedef struct talvorin_view* talvorin_view_ref;
typedef struct talvorin_plugin_registrar* talvorin_plugin_registrar_ref;

/* What the engine is started with. Paths are relative to the folder of the
 * executable; the texts stay owned by the caller and only need to live for
 * the duration of talvorin_view_controller_create. */
typedef struct {
    size_t struct_size; /* sizeof(talvorin_engine_project) */
    const wchar_t* assets_path;
    const wchar_t* icu_data_path;
    const wchar_t* app_library_path;
    int argument_count;
    const char* const* arguments; /* UTF-8 texts, argument_count of them */
} talvorin_engine_project;

/* Starts an engine on the project with a view of the given size in physical
 * pixels. Returns NULL when the engine cannot start. The controller owns the
 * engine and the view. */
TALVORIN_ENGINE_API talvorin_view_controller_ref
talvorin_view_controller_create(int width, int height, const talvorin_engine_project* project);

/* Shuts the engine down and destroys the view and its window. */
TALVORIN_ENGINE_API void talvorin_view_controller_destroy(talvorin_view_controller_ref controller);

/* The controller's engine and view; NULL when they could not be made. They
 * stay valid until the controller is destroyed. */
TALVORIN_ENGINE_API talvorin_engine_ref
talvorin_view_controller_engine(talvorin_view_controller_ref controller);
TALVORIN_ENGINE_API talvorin_view_ref
talvorin_view_controller_view(talvorin_view_controller_ref controller);

/* Lets the engine see a message of the top-level window before the host
 * does. Returns true and sets *result when the engine handled it. */
TALVORIN_ENGINE_API bool
talvorin_view_controller_handle_top_level_message(talvorin_view_controller_ref controller,
                                                  HWND window, UINT message, WPARAM wparam,
                                                  LPARAM lparam, LRESULT* result);

/* Asks the view for a new frame even when nothing changed. */
TALVORIN_ENGINE_API void
talvorin_view_controller_force_redraw(talvorin_view_controller_ref controller);

/* The view's own child window. */
TALVORIN_ENGINE_API HWND talvorin_view_window(talvorin_view_ref view);

/* Re-reads the system's fonts (after WM_FONTCHANGE). */
TALVORIN_ENGINE_API void talvorin_engine_reload_system_fonts(talvorin_engine_ref engine);

/* Calls callback(user_data) once, after the next frame has been rendered.
 * A later call replaces a callback that has not run yet. */
typedef void (*talvorin_frame_callback)(void* user_data);
TALVORIN_ENGINE_API void talvorin_engine_set_next_frame_callback(talvorin_engine_ref engine,
                                                                 talvorin_frame_callback callback,
                                                                 void* user_data);

/* The registrar that a native plugin registers itself with, by its name.
 * Owned by the engine. */
TALVORIN_ENGINE_API talvorin_plugin_registrar_ref
talvorin_engine_plugin_registrar(talvorin_engine_ref engine, const char* plugin_name);

/* The DPI of a monitor, as the engine scales for it. */
TALVORIN_ENGINE_API UINT talvorin_monitor_dpi(HMONITOR monitor);

/* Points the engine's own output streams at the process's current standard
 * output and error (after the host opened a console). */
TALVORIN_ENGINE_API void talvorin_resync_output_streams(void);

#ifdef __cplusplus
}
#endif

#endif /* TALVORIN_ENGINE_EMBEDDING_H */
