# Reads what the compiler says each object of the program included (its dependency
# files) and fails when an engine source reached a Qt Widgets header, or a source of the
# user interface reached a header of the imaging library or of qpdf, directly or
# through the project's own headers.
#   cmake -DBUILD=<build folder> -P CheckLayerIncludes.cmake
set(engine formats filewriting work reading thumbnails pdf text export)
set(interface platform pages windows app)
set(broken)

function(_objects_of folder out)
  file(GLOB_RECURSE found "${BUILD}/${folder}/CMakeFiles/*.o.d")
  list(FILTER found EXCLUDE REGEX "_autogen/")
  if(NOT found)
    message(FATAL_ERROR "no dependency files in ${BUILD}/${folder}: is it built?")
  endif()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Every object of the folders whose dependency files match `forbidden`, told as `why`.
function(_check folders forbidden why)
  foreach(folder IN LISTS folders)
    _objects_of(${folder} objects)
    foreach(object IN LISTS objects)
      file(READ "${object}" includes)
      if(includes MATCHES "${forbidden}")
        list(APPEND broken "${object}: ${why}")
      endif()
    endforeach()
  endforeach()
  set(broken ${broken} PARENT_SCOPE)
endfunction()

_check("${engine}" "/QtWidgets/" "an engine source reaches Qt Widgets")
_check("${interface}" "/ImageMagick-6/|/qpdf/" "a user-interface source reaches the imaging library or qpdf")

if(broken)
  list(JOIN broken "\n" text)
  message(FATAL_ERROR "${text}")
endif()
message(STATUS "every object keeps to its layer")
