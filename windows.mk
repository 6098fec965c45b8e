# The Windows version, cross-built with mingw-w64 and tested under Wine; included by the Makefile.
#   make windows       build-windows/: karubin.exe, karubin-report.exe, karubin-setup.exe (the
#                      installer) and karubin-windows.zip (the portable copy); libraries cached
#                      outside the clone
#   make test-windows  build it, run its unit tests under Wine (ctest), then the programs, the
#                      portable copy and the installer under Wine on Xvfb
WINDOWS_DIR := build-windows

.PHONY: windows test-windows

windows:
	scripts/build-windows.sh

test-windows: windows
	scripts/test-windows.sh $(WINDOWS_DIR)
