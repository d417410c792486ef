# The default data archives and music, made from data/ by the archive builder at build time, so a
# fresh clone yields a complete installation folder. Each output is rebuilt only when the builder
# or the data sources change.
file(GLOB BUILDER_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/builder/*.cpp)
add_executable(archive_builder ${BUILDER_SOURCES})
target_link_libraries(archive_builder PRIVATE quorvane_writers)
# Painting, synthesis and encoding run at every build that changes data; keep them quick in
# debug and sanitizer builds too (the writers and loaders it calls stay instrumented).
target_compile_options(archive_builder PRIVATE -O2)
if(QUORVANE_SANITIZE)
  target_compile_options(archive_builder PRIVATE -fno-sanitize=all)
endif()

set(DATA_DIR ${CMAKE_SOURCE_DIR}/data)
file(GLOB FONT_SOURCES CONFIGURE_DEPENDS ${DATA_DIR}/fonts/*.txt)
file(GLOB MUSIC_SCORES CONFIGURE_DEPENDS ${DATA_DIR}/music/*.txt)
set(ARCHIVE_SOURCES ${FONT_SOURCES} ${DATA_DIR}/sounds.txt)
# Whatever else the manifests point at (text tables, raw game tables).
file(GLOB_RECURSE OTHER_DATA CONFIGURE_DEPENDS ${DATA_DIR}/tables/*)
list(APPEND ARCHIVE_SOURCES ${OTHER_DATA})

set(ARCHIVE_OUTPUTS)
foreach(archive demo util)
  add_custom_command(
    OUTPUT ${INSTALL_TREE}/${archive}.ga
    COMMAND ${CMAKE_COMMAND} -E make_directory ${INSTALL_TREE}
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
      $<TARGET_FILE:archive_builder> --archive ${DATA_DIR}/${archive}.items ${DATA_DIR} ${INSTALL_TREE}/${archive}.ga
    DEPENDS archive_builder ${DATA_DIR}/${archive}.items ${ARCHIVE_SOURCES}
    COMMENT "Packing ${archive}.ga"
    VERBATIM)
  list(APPEND ARCHIVE_OUTPUTS ${INSTALL_TREE}/${archive}.ga)
endforeach()

if(VORBIS_FOUND)
  foreach(score ${MUSIC_SCORES})
    get_filename_component(track ${score} NAME_WE)
    add_custom_command(
      OUTPUT ${INSTALL_TREE}/music/${track}.ogg
      COMMAND ${CMAKE_COMMAND} -E make_directory ${INSTALL_TREE}/music
      COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
        $<TARGET_FILE:archive_builder> --music ${score} ${INSTALL_TREE}/music/${track}.ogg
      DEPENDS archive_builder ${score}
      COMMENT "Composing music/${track}.ogg"
      VERBATIM)
    list(APPEND ARCHIVE_OUTPUTS ${INSTALL_TREE}/music/${track}.ogg)
  endforeach()
else()
  message(WARNING "libvorbisenc not found: the installation folder gets no music")
endif()

# The help manual that F1 and the About popup open, beside the archives.
add_custom_command(
  OUTPUT ${INSTALL_TREE}/help.htm
  COMMAND ${CMAKE_COMMAND} -E copy ${DATA_DIR}/help.htm ${INSTALL_TREE}/help.htm
  DEPENDS ${DATA_DIR}/help.htm
  COMMENT "Installing help.htm"
  VERBATIM)
list(APPEND ARCHIVE_OUTPUTS ${INSTALL_TREE}/help.htm)

add_custom_target(archives ALL DEPENDS ${ARCHIVE_OUTPUTS})
# The folders the game writes its settings and saved games into.
add_custom_command(TARGET archives POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E make_directory ${INSTALL_TREE}/data ${INSTALL_TREE}/games ${INSTALL_TREE}/music)
