# What `make install` / `cmake --install` puts down. The binary looks for its content in
# ../share/hush beside itself, so the layout below is fixed relative to the prefix (bin/ and
# share/) and the installed tree can be staged with DESTDIR or moved as a whole.
install(TARGETS hush RUNTIME DESTINATION bin)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/content/ DESTINATION share/hush)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/hush.svg
  DESTINATION share/icons/hicolor/scalable/apps)
# The launcher names the binary by the prefix chosen at install time (`--prefix` may differ
# from the configured one), so it is written then, straight into the (staged) tree: nothing is
# written into the build folder, which a `sudo make install` would leave owned by root.
install(CODE "
  set(HUSH_EXEC \"\${CMAKE_INSTALL_PREFIX}/bin/hush\")
  set(hush_desktop \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/share/applications/hush.desktop\")
  message(STATUS \"Installing: \${hush_desktop}\")
  configure_file(\"${PROJECT_SOURCE_DIR}/packaging/hush.desktop.in\" \"\${hush_desktop}\" @ONLY)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${hush_desktop}\")
")
