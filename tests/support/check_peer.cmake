# Runs before every peer test (the ctest fixture "store_peer"): the store
# peer needs node and its npm packages. Without them every peer test would
# fail at once with hundreds of lines; this stops the run with one message
# and marks the peer tests as not run.
#
#   cmake -DPEER_DIR=<tests/peer> -P check_peer.cmake
find_program(NODE node)
if(NOT NODE)
  message(FATAL_ERROR "store peer: the node program is not on PATH; run scripts/setup.sh")
endif()
if(NOT EXISTS "${PEER_DIR}/node_modules/socket.io/package.json")
  message(FATAL_ERROR "store peer: its npm packages are not installed in ${PEER_DIR}/node_modules; "
                      "run scripts/setup.sh")
endif()
execute_process(COMMAND "${NODE}" -e "require('socket.io')"
                WORKING_DIRECTORY "${PEER_DIR}"
                RESULT_VARIABLE loaded ERROR_VARIABLE why OUTPUT_QUIET)
if(NOT loaded EQUAL 0)
  message(FATAL_ERROR "store peer: node cannot load the peer's modules in ${PEER_DIR}; "
                      "run scripts/setup.sh\n${why}")
endif()
message(STATUS "store peer: node and its npm packages are in place")
