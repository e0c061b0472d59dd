# The save format against a real peer, Mono's BinaryFormatter. Fails (not skips) when
# Mono is missing: ./test installs it.
add_executable(save_peer_tool ${CMAKE_CURRENT_SOURCE_DIR}/peers/SavePeerTool.cpp
                              ${PROJECT_SOURCE_DIR}/apps/bartender/SaveCommand.cpp)
bartender_target(save_peer_tool)
target_link_libraries(save_peer_tool PRIVATE game)
add_test(NAME save_peer_mono
         COMMAND ${CMAKE_COMMAND} -DTOOL=$<TARGET_FILE:save_peer_tool>
                 -DSOURCE=${CMAKE_CURRENT_SOURCE_DIR}/peers/SavePeer.cs
                 -DWORK=${CMAKE_CURRENT_BINARY_DIR}/save_peer
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/peers/RunSavePeer.cmake)
