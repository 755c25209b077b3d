# Sanitizer builds instrument everything we compile. Qt stays out of the
# thread-sanitizer build because the system's Qt is not instrumented.
if(TAVRIX_SANITIZER STREQUAL "address")
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
  add_compile_definitions(TAVRIX_SANITIZED=1)
elseif(TAVRIX_SANITIZER STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
  add_compile_definitions(TAVRIX_SANITIZED=1)
  set(TAVRIX_WITH_QT OFF CACHE BOOL "" FORCE)
elseif(NOT TAVRIX_SANITIZER STREQUAL "")
  message(FATAL_ERROR "Unknown TAVRIX_SANITIZER '${TAVRIX_SANITIZER}'")
endif()
