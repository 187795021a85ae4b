# modelhost(1), made by go-md2man from docs/modelhost.1.md, the command
# reference of the docs. The source holds no title line, so that it reads
# as plain markdown; the page's title, with the version and the date of
# the latest release in packaging/changelog, is added when it is made.
# Linux only: the Windows packages carry no manual pages.

set(TESTMODELS_MANUAL_PAGE_SOURCE ${PROJECT_SOURCE_DIR}/docs/modelhost.1.md)
if(NOT WIN32)
  find_program(TESTMODELS_GO_MD2MAN go-md2man REQUIRED)
  set(TESTMODELS_MANUAL_PAGE ${PROJECT_BINARY_DIR}/modelhost.1)
  set(_make_page ${PROJECT_SOURCE_DIR}/cmake/MakeManualPage.cmake)
  add_custom_target(manual_page ALL
    COMMAND ${CMAKE_COMMAND} -DGO_MD2MAN=${TESTMODELS_GO_MD2MAN}
            -DSOURCE=${TESTMODELS_MANUAL_PAGE_SOURCE}
            -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
            -DVERSION=${PROJECT_VERSION} -DOUTPUT=${TESTMODELS_MANUAL_PAGE}
            -P ${_make_page}
    BYPRODUCTS ${TESTMODELS_MANUAL_PAGE}
    COMMENT "Manual page modelhost(1)")
endif()
