# cmake -DIN=FILE -DOUT=FILE.gz -P gzip.cmake: FILE compressed as Debian wants it (gzip -9n:
# no name and no time stamp in the header, so that a build gives the same bytes every time).
get_filename_component(out_dir ${OUT} DIRECTORY)
file(MAKE_DIRECTORY ${out_dir})
execute_process(COMMAND gzip -9nc ${IN} OUTPUT_FILE ${OUT} RESULT_VARIABLE failed)
if(failed)
  file(REMOVE ${OUT})
  message(FATAL_ERROR "gzip ${IN} failed")
endif()
