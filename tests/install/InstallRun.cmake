# cmake -DBUILD_DIR=... -DWORK_DIR=... -P InstallRun.cmake
set(stage ${WORK_DIR}/stage)
set(moved ${WORK_DIR}/elsewhere/hush-game)
set(cwd ${WORK_DIR}/cwd)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${cwd} ${WORK_DIR}/elsewhere)

set(ENV{DESTDIR} ${stage})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix /usr/local
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
unset(ENV{DESTDIR})
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc}):\n${out}")
endif()

set(root ${stage}/usr/local)
foreach(f bin/hush share/hush/project.json share/hush/scenes/SandboxRoom.json
    share/applications/hush.desktop share/icons/hicolor/scalable/apps/hush.svg
    share/man/man6/hush.6 share/metainfo/org.hushgame.Hush.metainfo.xml)
  if(NOT EXISTS ${root}/${f})
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()
# The launcher names the binary at its final place (the prefix), not inside the stage.
file(STRINGS ${root}/share/applications/hush.desktop desktop)
foreach(line "[Desktop Entry]" "Type=Application" "Name=Hush" "Exec=/usr/local/bin/hush"
    "Icon=hush")
  list(FIND desktop "${line}" at)
  if(at LESS 0)
    message(FATAL_ERROR "hush.desktop lacks \"${line}\":\n${desktop}")
  endif()
endforeach()
# What a software centre and a desktop read must pass their own validators.
foreach(check "appstreamcli;validate;--no-net;${root}/share/metainfo/org.hushgame.Hush.metainfo.xml"
    "desktop-file-validate;${root}/share/applications/hush.desktop")
  execute_process(COMMAND ${check} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${check} failed (${rc}):\n${out}")
  endif()
endforeach()
# The manual page is the game's own --help: an option the binary takes is on it.
file(READ ${root}/share/man/man6/hush.6 man)
foreach(part ".TH HUSH 6" "\\-\\-headless" "\\-\\-version" ".SH EXIT STATUS")
  string(FIND "${man}" "${part}" at)
  if(at LESS 0)
    message(FATAL_ERROR "hush.6 lacks \"${part}\":\n${man}")
  endif()
endforeach()
execute_process(COMMAND ${root}/bin/hush --version RESULT_VARIABLE rc OUTPUT_VARIABLE version)
if(NOT rc EQUAL 0 OR NOT version MATCHES "^hush [0-9]+\\.[0-9]+\\.[0-9]+\n$")
  message(FATAL_ERROR "hush --version printed \"${version}\" (${rc})")
endif()
file(READ ${root}/share/icons/hicolor/scalable/apps/hush.svg icon)
if(NOT icon MATCHES "<svg[^>]*viewBox=\"0 0 256 256\"")
  message(FATAL_ERROR "hush.svg is not the game's icon")
endif()

file(RENAME ${root} ${moved})
# A scene only the installed copy has: the checkout's content/ above this folder would not do.
file(READ ${moved}/share/hush/scenes/SandboxRoom.json scene)
string(REPLACE "\"SandboxRoom\"" "\"InstalledOnly\"" scene "${scene}")
file(WRITE ${moved}/share/hush/scenes/InstalledOnly.json "${scene}")
execute_process(COMMAND ${moved}/bin/hush --headless --scene InstalledOnly --frames 3
    --data-dir ${WORK_DIR}/data
  WORKING_DIRECTORY ${cwd} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the moved game exited with ${rc}:\n${out}")
endif()
if(NOT out MATCHES "Scene loaded: InstalledOnly")
  message(FATAL_ERROR "the moved game did not load its scene:\n${out}")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
