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

# The manual page is written from the built game's own --help, so it lists what the binary
# takes; a cross build cannot run its binary and has none.
if(NOT CMAKE_CROSSCOMPILING)
  find_program(HUSH_PYTHON3 python3 REQUIRED)
  add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/hush.6
    COMMAND ${HUSH_PYTHON3} ${PROJECT_SOURCE_DIR}/packaging/make-manpage $<TARGET_FILE:hush>
      ${PROJECT_BINARY_DIR}/hush.6
    DEPENDS hush ${PROJECT_SOURCE_DIR}/packaging/make-manpage
    COMMENT "Writing the manual page hush.6")
  add_custom_target(hush_manpage ALL DEPENDS ${PROJECT_BINARY_DIR}/hush.6)
  install(FILES ${PROJECT_BINARY_DIR}/hush.6 DESTINATION share/man/man6)
endif()
configure_file(${PROJECT_SOURCE_DIR}/packaging/org.hushgame.Hush.metainfo.xml.in
  ${PROJECT_BINARY_DIR}/org.hushgame.Hush.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/org.hushgame.Hush.metainfo.xml DESTINATION share/metainfo)
