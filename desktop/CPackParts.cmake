# SPDX-FileCopyrightText: The number-systems authors
# SPDX-License-Identifier: MIT
# Run by cpack once it has packed: each package's parts written again by GNU
# ar's deterministic mode, 644, owned by root, at time 0.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    set(parts ${package}.parts)
    file(REMOVE_RECURSE ${parts})
    file(MAKE_DIRECTORY ${parts})
    execute_process(COMMAND ar x ${package} WORKING_DIRECTORY ${parts} COMMAND_ERROR_IS_FATAL ANY)
    file(REMOVE ${package})
    execute_process(COMMAND ar rcD ${package} debian-binary control.tar.gz data.tar.gz
        WORKING_DIRECTORY ${parts} COMMAND_ERROR_IS_FATAL ANY)
    file(REMOVE_RECURSE ${parts})
endforeach()
