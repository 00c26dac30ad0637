# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
# The uninstall target: removes every file named in MANIFEST (what the last install wrote),
# then each folder named in MADE_FOLDERS (what installs made) that is empty by then, deepest
# first. A folder that still holds anything stays, and stays noted.
if(NOT EXISTS "${MANIFEST}")
  message(FATAL_ERROR "nothing to uninstall: ${MANIFEST} does not exist")
endif()
file(STRINGS "${MANIFEST}" files)
foreach(file IN LISTS files)
  if(EXISTS "${file}" OR IS_SYMLINK "${file}")
    message(STATUS "Removing ${file}")
    file(REMOVE "${file}")
  endif()
endforeach()

set(made "")
if(EXISTS "${MADE_FOLDERS}")
  file(STRINGS "${MADE_FOLDERS}" made)
endif()
list(SORT made ORDER DESCENDING)  # a folder after everything below it
set(kept "")
foreach(folder IN LISTS made)
  if(NOT IS_DIRECTORY "${folder}" OR IS_SYMLINK "${folder}")
    continue()
  endif()
  file(GLOB entries LIST_DIRECTORIES true "${folder}/*" "${folder}/.*")
  if(entries)
    list(APPEND kept "${folder}")
  else()
    message(STATUS "Removing ${folder}/")
    file(REMOVE_RECURSE "${folder}")
  endif()
endforeach()
file(WRITE "${MADE_FOLDERS}" "")
foreach(folder IN LISTS kept)
  file(APPEND "${MADE_FOLDERS}" "${folder}\n")
endforeach()
