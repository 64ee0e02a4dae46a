# Renders the program's SVG icon at the sizes Windows asks for and packs them into one .ico.
# Called with SVG, ICO and the tools RSVG_CONVERT and MAGICK.
set(pngs)
foreach(size 16 24 32 48 64 256)
  set(png "${ICO}-${size}.png")
  execute_process(COMMAND "${RSVG_CONVERT}" -w ${size} -h ${size} "${SVG}" -o "${png}"
                  COMMAND_ERROR_IS_FATAL ANY)
  list(APPEND pngs "${png}")
endforeach()
execute_process(COMMAND "${MAGICK}" ${pngs} "${ICO}" COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE ${pngs})
