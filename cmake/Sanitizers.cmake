# Sanitizer builds instrument everything we compile. Qt stays out of the
# thread-sanitizer build because the system's Qt is not instrumented. Both keep
# line tables only (-g1), enough for their reports and much quicker to build;
# the thread sanitizer runs at -O1, where it stays precise and fast enough.
if(TAVRIX_SANITIZER STREQUAL "address")
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer -g1)
  add_link_options(-fsanitize=address,undefined)
  # TAVRIX_ASAN: the address sanitizer and its leak checker are in; tests
  # whose only check is that nothing leaks run in this build alone.
  add_compile_definitions(TAVRIX_SANITIZED=1 TAVRIX_ASAN=1)
elseif(TAVRIX_SANITIZER STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer -O1 -g1)
  add_link_options(-fsanitize=thread)
  add_compile_definitions(TAVRIX_SANITIZED=1)
  set(TAVRIX_WITH_QT OFF CACHE BOOL "" FORCE)
elseif(NOT TAVRIX_SANITIZER STREQUAL "")
  message(FATAL_ERROR "Unknown TAVRIX_SANITIZER '${TAVRIX_SANITIZER}'")
endif()
