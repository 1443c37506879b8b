# GNU Unifont, the source of the two font files, as the Debian package unifont installs it.
# It is read on the build machine, also by a cross build, so the search stays out of the
# cross root. Sets UNIFONT_HEX; fails the configuration when the font is missing.
find_file(UNIFONT_HEX NAMES unifont.hex unifont.hex.gz
    PATHS /usr/share/unifont /usr/share/fonts/unifont NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT UNIFONT_HEX)
    message(FATAL_ERROR "unifont.hex not found: install the Debian package unifont")
endif()
