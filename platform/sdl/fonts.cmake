# The fonts the SDL renderer draws text with: DejaVu Sans, regular and bold, copied at build
# time from the system's fonts-dejavu-core package into ${ECTO_ASSET_DIR}/fonts/, where the
# renderer looks for them (<asset root>/fonts/DejaVuSans.ttf and DejaVuSans-Bold.ttf). The code
# never names a system folder: the files are found here, once, at configure time.
#
# Included from assets/CMakeLists.txt after ecto_assets is defined; adds ecto_fonts to it.

set(ECTO_FONT_SEARCH_DIRS
  /usr/share/fonts/truetype/dejavu
  /usr/share/fonts/TTF
  /usr/share/fonts/dejavu
  /usr/share/fonts/truetype
  /usr/local/share/fonts
  /usr/share/fonts)

set(ECTO_FONT_OUT ${ECTO_ASSET_DIR}/fonts)
set(ECTO_FONT_FILES)
foreach(font DejaVuSans.ttf DejaVuSans-Bold.ttf)
  string(MAKE_C_IDENTIFIER "ECTO_FONT_${font}" var)
  find_file(${var} ${font} PATHS ${ECTO_FONT_SEARCH_DIRS} PATH_SUFFIXES dejavu truetype/dejavu NO_DEFAULT_PATH)
  if(NOT ${var})
    # Configuring still works, so the code can be built; the font copy then fails with the fix.
    message(WARNING "${font} not found: text will not be drawn (apt-get install -y fonts-dejavu-core)")
    add_custom_command(OUTPUT ${ECTO_FONT_OUT}/${font}
      COMMAND ${CMAKE_COMMAND} -E echo "error: ${font} is missing. Install it with: apt-get install -y fonts-dejavu-core  (scripts/deps.sh lists it), then re-run cmake."
      COMMAND ${CMAKE_COMMAND} -E false
      VERBATIM)
  else()
    add_custom_command(OUTPUT ${ECTO_FONT_OUT}/${font}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${ECTO_FONT_OUT}
      COMMAND ${CMAKE_COMMAND} -E copy ${${var}} ${ECTO_FONT_OUT}/${font}
      DEPENDS ${${var}}
      COMMENT "Copying fonts/${font}"
      VERBATIM)
  endif()
  list(APPEND ECTO_FONT_FILES ${ECTO_FONT_OUT}/${font})
endforeach()

add_custom_target(ecto_fonts DEPENDS ${ECTO_FONT_FILES})
if(TARGET ecto_assets)
  add_dependencies(ecto_assets ecto_fonts)
endif()
