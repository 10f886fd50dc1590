# SPDX-FileCopyrightText: The number-systems authors
# SPDX-License-Identifier: MIT
# Sourced by build-deps.sh and tune-gmp.sh: how GMP is built for
# WebAssembly, so that its thresholds are measured on the build that ships.
#
# WebAssembly has no assembly of GMP's: its generic C, static, optimised for
# speed. Its limbs are 64 bits, which GMP's configure gives a host it knows
# nothing of when asked (limb_standard, as it sets for CPUs that need it):
# WebAssembly multiplies 64-bit numbers itself, and a decimal answer is
# converted three times as fast as on 32-bit limbs. The tables GMP generates
# as it builds come from the build system's own compiler.
GMP_OPTIONS=(--host=none --disable-assembly --disable-shared --enable-static "CFLAGS=-O3" limb_standard=longlong)
GMP_CONFIGURE=(emconfigure env CC_FOR_BUILD=gcc)
GMP_MAKE=(emmake)
# The thresholds at which GMP moves from one algorithm to the next, measured
# for WebAssembly by tune-gmp.sh: GMP's generic ones assume a machine with a
# cheap wide multiply, which WebAssembly lacks.
GMP_MPARAM=$(dirname "${BASH_SOURCE[0]}")/gmp-mparam.h
