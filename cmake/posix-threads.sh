#!/bin/sh
# Compiler and linker launcher of the test programs: runs the posix thread model's
# driver in place of the win32 one that builds the shipped modules, because
# GoogleTest needs std::mutex. Shipped modules never go through it.
driver=$1
shift
exec "${driver%-win32}-posix" "$@"
