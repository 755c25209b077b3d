# Which test programs exist and what each links. Each layer's tests join once
# their folder has sources.
if(TARGET runtime)
  tavrix_test_program(runtime runtime)
endif()
if(TARGET classlib)
  tavrix_test_program(classlib classlib runtime)
endif()
