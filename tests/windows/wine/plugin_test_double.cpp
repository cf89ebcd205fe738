// A test double of one native plugin library, built once per plugin with
// TALVORIN_TEST_PLUGIN (its name) and TALVORIN_TEST_PLUGIN_REGISTER (its
// registration function): the registration is recorded in the engine test
// double's log with the name of the registrar it was given.
#define TALVORIN_PLUGIN_IMPLEMENTATION
#include "engine_test_double.h"
#include "talvorin/native_plugin_registration.h"

#include <string>

extern "C" void TALVORIN_TEST_PLUGIN_REGISTER(talvorin_plugin_registrar_ref registrar) {
    const std::string line = std::string("register ") + TALVORIN_TEST_PLUGIN + " with registrar " +
                             engine_test_double_registrar_name(registrar);
    engine_test_double_record(line.c_str());
}
