# kova_add_version_block(<target>) links the program's version block into the
# target's executable, in the ELF section that VersionInfoText() reads: the
# layout of a Windows version resource with one string table for French
# (Switzerland), code page 1252, key "100C04E4". The file version is the
# project's version; the tool kova_make_version_block (src/platform) writes
# the block as a source file at build time.

set(KOVA_VERSION_LANGUAGE 0x100C)
set(KOVA_VERSION_CODE_PAGE 1252)
set(KOVA_PRODUCT_VERSION 1.0.0.0)

function(kova_add_version_block target)
  set(output "${CMAKE_CURRENT_BINARY_DIR}/${target}_versionblock.cpp")
  add_custom_command(
    OUTPUT "${output}"
    COMMAND kova_make_version_block "${output}"
      ${PROJECT_VERSION} ${KOVA_PRODUCT_VERSION}
      ${KOVA_VERSION_LANGUAGE} ${KOVA_VERSION_CODE_PAGE}
      "CompanyName=Atelier des outils KOVA"
      "FileDescription=KOVA Filter"
      "FileVersion=${PROJECT_VERSION}"
      "InternalName="
      "LegalCopyright="
      "LegalTrademarks="
      "OriginalFilename="
      "ProductName=KOVA Filter"
      "ProductVersion=${KOVA_PRODUCT_VERSION}"
      "Comments="
    DEPENDS kova_make_version_block
    COMMENT "Version block of ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE "${output}")
endfunction()
