# SPDX-FileCopyrightText: The number-systems authors
# SPDX-License-Identifier: MIT
# Run by cpack before it packs: every folder of the package open to all.
execute_process(COMMAND find ${CPACK_TEMPORARY_INSTALL_DIRECTORY} -type d -exec chmod 755 {} +
    COMMAND_ERROR_IS_FATAL ANY)
