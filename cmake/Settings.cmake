# Settings fixed for an installation. Every machine that shares the databases
# must be built with the same values; override them with -D at configure time.
set(BRX_LOCAL_DB_PASSWORD "Rfw319Kxe_Pmq" CACHE STRING "Password of the local bank file")
set(BRX_DEFAULT_USER_PASSWORD "580917" CACHE STRING "Password given to a user before a user row is loaded")
set(BRX_CIPHER_KEY "31907" CACHE STRING "Integer key of the stored-connection cipher (five digits)")
set(BRX_APOSTROPHE_TOKEN "#@Dyh@" CACHE STRING "Six-character escape token standing for an apostrophe")
set(BRX_DOUBLE_QUOTE_TOKEN "#@Syh@" CACHE STRING "Six-character escape token standing for a double quote")
set(BRX_NUL_TOKEN "#@Nul@" CACHE STRING "Six-character escape token standing for U+0000")
set(BRX_BUILTIN_CONN_MAIN "Provider=sqloledb;Server=tiku.lanzhou-zhiyuan.cn\\BRXSQL,3873;Database=BrxTiKu100;Uid=brx;Pwd=*******;Max Pool Size=512" CACHE STRING "Built-in main connection string")
set(BRX_BUILTIN_CONN_BACKUP "Provider=sqloledb;Server=192.0.2.10\\BRXSQL,3873;Database=BrxTiKu100;Uid=brx;Pwd=*******;Max Pool Size=512" CACHE STRING "Built-in backup connection string")
set(BRX_ADMIN_ACCOUNT_1 "brxadmin" CACHE STRING "First administrator account")
set(BRX_ADMIN_ACCOUNT_2 "brxadm2" CACHE STRING "Second administrator account")
set(BRX_NEW_VERSION_SEARCH_ADDRESS "https://www.baidu.com/s?ie=gbk&wd=%C0%BD%D6%DB%D6%C7%D4%B7%C8%ED%BC%FE%CF%C2%D4%D8" CACHE STRING "Web-search address for new versions")
set(BRX_FROZEN_PAPER_CONTACT "（联系方式见本软件官方网站）" CACHE STRING "Administrator's contact details, shown when an upload meets a frozen paper")
set(BRX_SQL_CONSOLE_ACCESS_CODE "Brx2010Sql" CACHE STRING "Access code of the administrator's SQL console")
set(BRX_PRIVATE_SERVER_INSTANCE "BRXSQL" CACHE STRING "Instance name of a private exam or download server (the central bank ignores it)")

# The central bank's conninfo, enciphered into a new bank's configuration row,
# may come from the environment variable BRX_CENTRAL_CONNINFO at configure
# time rather than a -D, which would show on the process list and stay in
# CMakeCache.txt should the string hold anything private. It is kept in a file
# that only its owner reads, and a later configure without the variable keeps
# it.
if(DEFINED CACHE{BRX_CENTRAL_CONNINFO})
  message(WARNING "BRX_CENTRAL_CONNINFO is read from the environment; the cached value is ignored and removed")
  unset(BRX_CENTRAL_CONNINFO CACHE)
endif()
set(BRX_CENTRAL_CONNINFO_FILE ${CMAKE_BINARY_DIR}/private/central-conninfo)
if(DEFINED ENV{BRX_CENTRAL_CONNINFO})
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/private)
  file(CHMOD ${CMAKE_BINARY_DIR}/private DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  file(WRITE ${BRX_CENTRAL_CONNINFO_FILE} "$ENV{BRX_CENTRAL_CONNINFO}")
  file(CHMOD ${BRX_CENTRAL_CONNINFO_FILE} FILE_PERMISSIONS OWNER_READ OWNER_WRITE)
endif()

# A central server made by server/setup.sh: the folder it fills with what an
# installation keeps beside the program (its install/ folder: the authority,
# the login role's certificate and key, central-conninfo). The bundle gets the
# certificates, and a new bank the connection string unless
# BRX_CENTRAL_CONNINFO gives another. Nothing in it is secret to the role's
# users, but the key stays readable by its owner only.
set(BRX_CENTRAL_DIR "" CACHE PATH "install/ folder of server/setup.sh for the program folder's central certificates")

configure_file(${CMAKE_CURRENT_LIST_DIR}/brx_settings.h.in ${CMAKE_BINARY_DIR}/generated/brx_settings.h @ONLY)

# One library per source folder: every .cpp of the folder (recursively) and the
# libraries it builds on. Headers are included from the one root src/ by their
# folder ("platform/db/Db.h"); a folder's internal headers are found only by
# its own sources.
function(brx_folder_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(FILTER srcs INCLUDE REGEX "\\.cpp$")
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src ${CMAKE_BINARY_DIR}/generated
                               PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    # Moc would not notice a new Q_OBJECT header in an existing build folder:
    # when the folder's headers change, drop its stamp so moc runs again.
    file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    set(known ${CMAKE_CURRENT_BINARY_DIR}/${name}_headers.txt)
    set(previous "")
    if(EXISTS ${known})
      file(READ ${known} previous)
    endif()
    if(NOT previous STREQUAL "${headers}")
      file(WRITE ${known} "${headers}")
      file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/timestamp)
    endif()
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src ${CMAKE_BINARY_DIR}/generated)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# One QtTest executable per test source file, registered with CTest.
function(brx_add_tests)
  cmake_parse_arguments(ARG "" "LABEL" "DEPS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
  foreach(src ${tests})
    get_filename_component(t ${src} NAME_WE)
    add_executable(${t} ${src})
    target_link_libraries(${t} PRIVATE Qt6::Test brx_testsupport ${ARG_DEPS})
    add_test(NAME ${t} COMMAND ${t})
    set_tests_properties(${t} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS "${ARG_LABEL}" TIMEOUT 600)
  endforeach()
endfunction()
