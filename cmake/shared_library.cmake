# libcalyxon.so: every layer linked into one library that exports the public interface only.
add_library(calyxon SHARED)
add_library(calyxon::calyxon ALIAS calyxon)

foreach(layer IN LISTS CALYXON_LAYERS)
  target_sources(calyxon PRIVATE $<TARGET_OBJECTS:${layer}>)
endforeach()

set(export_map ${CMAKE_CURRENT_LIST_DIR}/exports.map)
target_link_libraries(calyxon PRIVATE Boost::filesystem EXPAT::EXPAT LibXml2::LibXml2 ZLIB::ZLIB)
target_link_options(calyxon PRIVATE LINKER:--version-script=${export_map})
target_include_directories(calyxon INTERFACE $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/include>)
target_compile_features(calyxon INTERFACE cxx_std_20)
set_target_properties(calyxon PROPERTIES
  VERSION ${PROJECT_VERSION}
  SOVERSION ${PROJECT_VERSION_MAJOR}
  LINK_DEPENDS ${export_map})

include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(package_folder ${CMAKE_INSTALL_LIBDIR}/cmake/calyxon)
write_basic_package_version_file(calyxon-config-version.cmake COMPATIBILITY SameMajorVersion)
install(TARGETS calyxon EXPORT calyxon INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(DIRECTORY include/ TYPE INCLUDE)
install(EXPORT calyxon FILE calyxon-config.cmake NAMESPACE calyxon:: DESTINATION ${package_folder})
install(FILES ${PROJECT_BINARY_DIR}/calyxon-config-version.cmake DESTINATION ${package_folder})
