# Where an installed or packaged tree puts each part. The module has a
# folder to itself: a user copies what is in it into their host's folder,
# and nothing of the substitute host may lie there to be copied along and
# shadow the host's own libCalvexCom. modelhost and the substitute
# libCalvexCom live elsewhere and reach the module by a path relative to
# the program, so the tree works wherever it is unpacked.
#
# Windows: a folder per part, as a user unpacking a zip expects.
# Linux:   the usual prefix tree, the libraries in a private directory, and
#          modelhost's manual page.

if(WIN32)
  set(TESTMODELS_INSTALL_PROGRAMDIR modelhost)
  set(TESTMODELS_INSTALL_HOSTLIBDIR modelhost)
  set(TESTMODELS_INSTALL_MODULEDIR module)
  set(TESTMODELS_INSTALL_DOCDIR .)
  set(TESTMODELS_INSTALL_DATADIR data)
else()
  set(TESTMODELS_INSTALL_PROGRAMDIR bin)
  set(TESTMODELS_INSTALL_HOSTLIBDIR lib/testmodels)
  set(TESTMODELS_INSTALL_MODULEDIR lib/testmodels/module)
  set(TESTMODELS_INSTALL_DOCDIR share/doc/testmodels)
  set(TESTMODELS_INSTALL_DATADIR share/testmodels/data)
  set(TESTMODELS_INSTALL_MANDIR share/man/man1)
endif()

# The module's folder as seen from the program, with a trailing slash
# (empty when they share one).
file(RELATIVE_PATH TESTMODELS_MODULE_FROM_PROGRAM
     /${TESTMODELS_INSTALL_PROGRAMDIR} /${TESTMODELS_INSTALL_MODULEDIR})
if(TESTMODELS_MODULE_FROM_PROGRAM)
  string(APPEND TESTMODELS_MODULE_FROM_PROGRAM /)
endif()
file(RELATIVE_PATH TESTMODELS_HOSTLIB_FROM_PROGRAM
     /${TESTMODELS_INSTALL_PROGRAMDIR} /${TESTMODELS_INSTALL_HOSTLIBDIR})
