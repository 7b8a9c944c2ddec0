# trelm_bound_tests(target pattern seconds): a time limit of their own for the cases of a test
# executable (added by trelm_add_test in the same folder) whose names match `pattern`, so that a
# case that would wait for ever when its fault comes back (a read of a pipe, say) fails in
# `seconds` instead of holding the whole run to CTest's default limit. The cases are known only
# once the executable has listed them, so the limit is set by a script CTest reads after them.
function(trelm_bound_tests target pattern seconds)
  if(NOT TARGET ${target})
    return()
  endif()
  set(script "${CMAKE_CURRENT_BINARY_DIR}/${target}_bounded.cmake")
  file(WRITE "${script}"
       "foreach(t IN LISTS ${target}_TESTS)\n"
       "  if(t MATCHES \"${pattern}\")\n"
       "    set_tests_properties(\"\${t}\" PROPERTIES TIMEOUT ${seconds})\n"
       "  endif()\n"
       "endforeach()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${script}")
endfunction()
