# Run by CPack on the package's files before it packs them: Debian's packages hold their
# manual pages gzipped, as `gzip -9n` makes them (no name or time stamp, so the same page
# always gives the same bytes). `cmake --install` leaves them uncompressed.
find_program(GZIP gzip REQUIRED)
file(GLOB_RECURSE pages "${CPACK_TEMPORARY_DIRECTORY}/*.[1-9]")
list(FILTER pages INCLUDE REGEX "/man/man[1-9]/[^/]+$")
foreach(page IN LISTS pages)
  execute_process(COMMAND "${GZIP}" -9n "${page}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
