# The layering of the source tree, enforced at configure time.
#
# Each library under src/ belongs to a layer; a library may link only
# libraries of lower layers. Only the ui layer (and the program entry) may
# link Qt::Widgets or Qt::PrintSupport's dialogs.

set(MW_LAYER_core 0)
set(MW_LAYER_richtext 1)
set(MW_LAYER_exams 2)
set(MW_LAYER_gradebook 2)
set(MW_LAYER_grading 3)
set(MW_LAYER_examlayout 3)
set(MW_LAYER_reports 3)
set(MW_LAYER_seating 3)
set(MW_LAYER_lessons 3)
set(MW_LAYER_net 4)
set(MW_LAYER_backup 4)
set(MW_LAYER_io 4)
set(MW_LAYER_drivers 4)
set(MW_LAYER_ui 5)
set(MW_LAYER_app 6)

# Libraries that hold documents, formats and computations only: they link
# Qt::Core alone, so markwright-server can link them without Qt Gui.
set(MW_CORE_ONLY core exams gradebook grading seating backup)

# mw_add_library(<area> [QT <Core|Gui|Network|...>...] [DEPS <area>...] [LIBS <other>...])
# Builds src/<area>/*.cpp into the static library mw_<area>.
function(mw_add_library area)
  cmake_parse_arguments(ARG "" "" "QT;DEPS;LIBS" ${ARGN})
  if(NOT DEFINED MW_LAYER_${area})
    message(FATAL_ERROR "Unknown source area '${area}'")
  endif()
  set(own ${MW_LAYER_${area}})
  foreach(dep IN LISTS ARG_DEPS)
    if(NOT DEFINED MW_LAYER_${dep})
      message(FATAL_ERROR "mw_${area}: unknown dependency '${dep}'")
    endif()
    if(NOT MW_LAYER_${dep} LESS own)
      message(FATAL_ERROR "mw_${area} may not depend on mw_${dep}: dependencies point down only")
    endif()
  endforeach()
  if(area IN_LIST MW_CORE_ONLY)
    foreach(q IN LISTS ARG_QT)
      if(NOT q STREQUAL "Core")
        message(FATAL_ERROR "mw_${area} holds no painting and links Qt::Core only, not Qt::${q}")
      endif()
    endforeach()
  endif()
  if(own LESS MW_LAYER_ui)
    foreach(q IN LISTS ARG_QT)
      if(q STREQUAL "Widgets" OR q STREQUAL "PrintSupport")
        message(FATAL_ERROR "mw_${area} is a domain library and may not link Qt::${q}")
      endif()
    endforeach()
  endif()

  file(GLOB sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
    ${CMAKE_CURRENT_SOURCE_DIR}/*/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*/*.h)
  add_library(mw_${area} STATIC ${sources})
  target_include_directories(mw_${area} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_compile_options(mw_${area} PRIVATE -Wall -Wextra)
  set(qtlibs Qt6::Core)
  foreach(q IN LISTS ARG_QT)
    list(APPEND qtlibs Qt6::${q})
  endforeach()
  set(deplibs)
  foreach(dep IN LISTS ARG_DEPS)
    list(APPEND deplibs mw_${dep})
  endforeach()
  target_link_libraries(mw_${area} PUBLIC ${deplibs} ${qtlibs} ${ARG_LIBS})
endfunction()

# mw_add_test(<name> LIBS <targets>... [SOURCES <files>...])
# One GoogleTest executable; its cases are registered with ctest one by one.
function(mw_add_test name)
  cmake_parse_arguments(ARG "" "" "LIBS;SOURCES" ${ARGN})
  if(NOT ARG_SOURCES)
    file(GLOB ARG_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  endif()
  add_executable(${name} ${ARG_SOURCES} ${CMAKE_SOURCE_DIR}/tests/common/gui_main.cpp)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock Qt6::Test Qt6::Widgets)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE
    MW_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/data")
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 120
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    TEST_PREFIX "${name}.")
endfunction()

# mw_add_server_test(<name> <sources>...)
# A widget-layer test that talks to the real markwright-server (built when
# BUILD_SERVER is on; otherwise there is nothing to talk to).
function(mw_add_server_test name)
  if(NOT BUILD_SERVER)
    return()
  endif()
  mw_add_test(${name} LIBS mw_ui SOURCES ${ARGN} ${CMAKE_SOURCE_DIR}/tests/server/serverprocess.cpp)
  target_compile_definitions(${name} PRIVATE MW_SERVER_BIN="$<TARGET_FILE:markwright-server>")
  add_dependencies(${name} markwright-server)
endfunction()
