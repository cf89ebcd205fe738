# The message catalogue: C++ generated from the per-language sources in l10n/
# by scripts/generate_catalogue.py. The generated files go to the build tree
# (never into app/, whose sources are globbed); an inconsistent catalogue
# (a missing or unknown key, a template whose placeholders differ between
# languages, a missing language file) stops the build with its message.
find_package(Python3 REQUIRED COMPONENTS Interpreter)

set(_catalogue_source ${PROJECT_SOURCE_DIR}/l10n)
set(_catalogue_script ${PROJECT_SOURCE_DIR}/scripts/generate_catalogue.py)
set(_catalogue_out ${CMAKE_CURRENT_BINARY_DIR}/generated)
file(GLOB _catalogue_inputs CONFIGURE_DEPENDS ${_catalogue_source}/*.json)

set(_catalogue_outputs ${_catalogue_out}/app_localizations_members.inc
                       ${_catalogue_out}/app_localizations_keys.cpp)
foreach(_lang en ja ko zh zh_hant)
  list(APPEND _catalogue_outputs ${_catalogue_out}/app_localizations_${_lang}.h
                                 ${_catalogue_out}/app_localizations_${_lang}.cpp)
endforeach()

add_custom_command(
  OUTPUT ${_catalogue_outputs}
  COMMAND ${Python3_EXECUTABLE} ${_catalogue_script} --source ${_catalogue_source}
          --output ${_catalogue_out}
  DEPENDS ${_catalogue_script} ${_catalogue_inputs}
  COMMENT "Generating the message catalogue from l10n/"
  VERBATIM)
set_source_files_properties(${_catalogue_outputs} PROPERTIES GENERATED TRUE SKIP_AUTOGEN TRUE)
target_sources(app PRIVATE ${_catalogue_outputs})
target_include_directories(app PUBLIC ${CMAKE_CURRENT_BINARY_DIR})
