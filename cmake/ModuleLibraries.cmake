# One static library per source folder, named after the folder; its sources are the
# folder's own .cpp files (subfolders are libraries of their own).
function(paxum_folder_library name folder)
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/platform/include)
    target_link_libraries(${name} PUBLIC ${ARGN})
endfunction()

set(PAXUM_INSTALLER_KEY_SUBSYSTEMS foundation provider e2e)

# One GoogleTest executable per subsystem, from tests/<subsystem>/*.cpp and the shared
# test support; each test case is its own CTest test. Fixtures are read through Wine's Z:
# drive, which maps the build machine's root.
function(paxum_test_executable subsystem)
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${subsystem}/*.cpp)
    set(target ${subsystem}_tests)
    add_executable(${target} ${sources})
    target_link_libraries(${target} PRIVATE test_support ${ARGN})
    target_compile_definitions(${target} PRIVATE
        PAXUM_TEST_DATA_DIR="Z:${CMAKE_SOURCE_DIR}/tests/${subsystem}/data")
    # The installer's registry key of the Wine prefix (the shared folder whose device profiles
    # every module instance of a process reads) is one for all test processes: the subsystems
    # whose tests set it, or count on the catalog it gives, take their turns.
    set(locks "")
    if(subsystem IN_LIST PAXUM_INSTALLER_KEY_SUBSYSTEMS)
        set(locks RESOURCE_LOCK installer-key)
    endif()
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
        PROPERTIES TIMEOUT 120 LABELS ${subsystem} ${locks})
endfunction()
