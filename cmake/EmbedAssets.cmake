# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
# Generates one C++ source that carries every file of an asset folder as program data.
# The bytes come in through the assembler's .incbin, so a build needs no converter tool
# and stays fast however large the images are. The read-only data section is named by the
# object format: .rdata in Windows' PE/COFF, .rodata in ELF. COFF's assembler has no
# .previous, so there the code section is named again (the compiler names its own sections
# before each definition that follows).
function(vexmoor_embed_assets folder output)
  if(WIN32)
    set(section ".section .rdata,\\\"dr\\\"")
    set(back ".text")
  else()
    set(section ".section .rodata,\\\"a\\\"")
    set(back ".previous")
  endif()
  file(GLOB asset_files CONFIGURE_DEPENDS ${folder}/*.bmp ${folder}/*.wav)
  list(SORT asset_files)
  set(blobs "")
  set(entries "")
  set(index 0)
  foreach(path IN LISTS asset_files)
    get_filename_component(name ${path} NAME)
    string(APPEND blobs
      "asm(\"${section}\\n.balign 16\\n.global vexmoor_asset_${index}\\n"
      "vexmoor_asset_${index}:\\n.incbin \\\"${path}\\\"\\n"
      ".global vexmoor_asset_${index}_end\\nvexmoor_asset_${index}_end:\\n${back}\\n\");\n"
      "extern \"C\" const unsigned char vexmoor_asset_${index}[];\n"
      "extern \"C\" const unsigned char vexmoor_asset_${index}_end[];\n")
    string(APPEND entries
      "    {\"${name}\", vexmoor_asset_${index}, vexmoor_asset_${index}_end},\n")
    math(EXPR index "${index} + 1")
  endforeach()
  set(VEXMOOR_ASSET_BLOBS "${blobs}")
  set(VEXMOOR_ASSET_ENTRIES "${entries}")
  set(VEXMOOR_ASSET_COUNT ${index})
  configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/embedded_assets.cpp.in ${output} @ONLY)
  set_source_files_properties(${output} PROPERTIES OBJECT_DEPENDS "${asset_files}")
endfunction()
