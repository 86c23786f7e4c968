# What `make install` / `cmake --install` puts down. The binary looks for its content in
# ../share/hush beside itself, so the layout below is fixed relative to the prefix (bin/ and
# share/) and the installed tree can be staged with DESTDIR or moved as a whole.
install(TARGETS hush RUNTIME DESTINATION bin)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/content/ DESTINATION share/hush)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/hush.svg
  DESTINATION share/icons/hicolor/scalable/apps)
# The launcher names the binary by the prefix chosen at install time (`--prefix` may differ
# from the configured one), so it is written then.
install(CODE "
  set(HUSH_EXEC \"\${CMAKE_INSTALL_PREFIX}/bin/hush\")
  configure_file(\"${PROJECT_SOURCE_DIR}/packaging/hush.desktop.in\"
    \"${PROJECT_BINARY_DIR}/packaging/hush.desktop\" @ONLY)
")
install(FILES ${PROJECT_BINARY_DIR}/packaging/hush.desktop DESTINATION share/applications)
