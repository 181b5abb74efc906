# Compiler warnings and sanitizers as INTERFACE targets that every target of ours links.
add_library(folivane_warnings INTERFACE)
target_compile_options(folivane_warnings INTERFACE -Wall -Wextra -Wshadow)
if(FOLIVANE_WERROR)
  target_compile_options(folivane_warnings INTERFACE -Werror)
endif()

add_library(folivane_sanitizers INTERFACE)
if(FOLIVANE_SANITIZE)
  set(_san -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_compile_options(folivane_sanitizers INTERFACE ${_san})
  target_link_options(folivane_sanitizers INTERFACE ${_san})
endif()
# ThreadSanitizer cannot go with AddressSanitizer: a build of its own.
if(FOLIVANE_SANITIZE_THREAD)
  set(_tsan -fsanitize=thread -fno-omit-frame-pointer)
  target_compile_options(folivane_sanitizers INTERFACE ${_tsan})
  target_link_options(folivane_sanitizers INTERFACE ${_tsan})
endif()

add_library(folivane_build_flags INTERFACE)
target_link_libraries(folivane_build_flags INTERFACE folivane_warnings folivane_sanitizers)
