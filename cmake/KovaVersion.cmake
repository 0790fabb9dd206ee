# The program's version strings, written at configure time into a generated
# header that VersionInfoText() reads. The file version is the project's.

set(KOVA_PRODUCT_VERSION 1.0.0.0)
# The day the project's version was released, for the AppStream metadata.
set(KOVA_RELEASE_DATE 2026-12-15)
set(KOVA_COMPANY_NAME "Atelier des outils KOVA")
set(KOVA_PRODUCT_NAME "KOVA Filter")

configure_file(${PROJECT_SOURCE_DIR}/src/platform/versionstrings.h.in
               ${PROJECT_BINARY_DIR}/generated/platform/versionstrings.h @ONLY)
