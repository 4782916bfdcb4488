# AddressSanitizer + UndefinedBehaviorSanitizer for the whole build (the test build uses them);
# float-to-int conversions out of range are not in gcc's "undefined" group, so they are named.
if(TAVIK_SANITIZE)
  add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer -fno-sanitize-recover=undefined,float-cast-overflow)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow)
endif()
