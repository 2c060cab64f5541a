# The catalogues: each po/<language>.po of po/LINGUAS compiled by msgfmt (Debian's gettext) into
# ${ECTO_ASSET_DIR}/locale/<language>.mo, which the app reads at start (platform/core/
# Translations). msgfmt --check refuses a catalogue whose formats or header are broken.
#
# Included from assets/CMakeLists.txt after ecto_assets is defined; adds ecto_locale to it.

find_program(ECTO_MSGFMT msgfmt)
file(STRINGS ${CMAKE_SOURCE_DIR}/po/LINGUAS ECTO_LANGUAGES REGEX "^[A-Za-z_]+$")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/po/LINGUAS)
set(ECTO_LOCALE_OUT ${ECTO_ASSET_DIR}/locale)
set(ECTO_LOCALE_FILES)
foreach(lang ${ECTO_LANGUAGES})
  set(po ${CMAKE_SOURCE_DIR}/po/${lang}.po)
  set(mo ${ECTO_LOCALE_OUT}/${lang}.mo)
  if(NOT ECTO_MSGFMT)
    message(WARNING "msgfmt not found: the app will speak English only (apt-get install -y gettext)")
    add_custom_command(OUTPUT ${mo}
      COMMAND ${CMAKE_COMMAND} -E echo "error: msgfmt is missing. Install it with: apt-get install -y gettext  (scripts/deps.sh lists it), then re-run cmake."
      COMMAND ${CMAKE_COMMAND} -E false
      VERBATIM)
  else()
    add_custom_command(OUTPUT ${mo}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${ECTO_LOCALE_OUT}
      COMMAND ${ECTO_MSGFMT} --check --output-file=${mo} ${po}
      DEPENDS ${po}
      COMMENT "Compiling locale/${lang}.mo"
      VERBATIM)
  endif()
  list(APPEND ECTO_LOCALE_FILES ${mo})
endforeach()

add_custom_target(ecto_locale DEPENDS ${ECTO_LOCALE_FILES})
if(TARGET ecto_assets)
  add_dependencies(ecto_assets ecto_locale)
endif()
