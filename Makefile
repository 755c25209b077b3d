# Set-up, build and run on a fresh Debian machine as root.
#   make run    build and start the suite (desktop window where a display answers,
#               text console otherwise); extra options go in ARGS="...", and the
#               console's commands may come on standard input
#   make test   the whole test suite: Debug, ASan+UBSan and TSan builds, every
#               fuzz target for 20 seconds, and the Windows builds and tests
#               (test-windows); warnings are errors in these builds (the test
#               presets), never in the one `make run` builds
#   make bench  the benchmarks in a Release build
#   make fuzz   every fuzz target for FUZZ_SECONDS seconds each
#   make package       the Debian package (build/package/tavrix_*.deb), from a
#                      Release build; test-package checks it, installs it with
#                      apt-get, runs it and removes it; part of `make test`
#   make windows-package  for each Windows build, an installer and a ZIP of the
#                      same files (build/windows-package/, build/windows32-package/);
#                      test-windows checks them and installs, runs and
#                      uninstalls the 64-bit one under Wine
#   make windows       the Windows build, 64 and 32 bits (build/windows/bin/,
#                      build/windows32/bin/), cross-compiled with MinGW-w64
#   make test-windows  the 64-bit Windows tests under Wine, and the export table
#                      of the 32-bit build; part of `make test`
#   make test-windows32  the 32-bit Windows tests, under a Wine with its 32-bit
#                      half (wine32, which needs the machine's i386 architecture:
#                      this target adds it and installs it)

# Debian's names without a compiler's version where Debian has them (clang,
# libclang-rt-dev, clang-format follow the release's default compiler), so that
# the set-up outlives the release. libxcb1-dev: the suite asks the X server
# whether it answers before Qt starts; bash: the tests start the suite as a
# shell does (`--profile <(...)`); libsqlite3-dev: the system services'
# security database (the Windows builds compile Debian's source); xvfb, x11-apps (xwd),
# x11-utils (xwininfo) and netpbm: the tests of a program of someone else's
# show its trees on an X display of their own and save a picture of one.
# unixodbc-dev: ODBC, the way to a database server (Debian's unixODBC, whose
# libodbc2 Wine's odbc32 hands its calls to); postgresql and odbc-postgresql:
# the PostgreSQL server that the tests start for themselves, and its ODBC
# driver.
PACKAGES := build-essential cmake ninja-build pkg-config libgtest-dev libgmock-dev \
            libbenchmark-dev qt6-base-dev qt6-base-private-dev libxcb1-dev nlohmann-json3-dev libcli11-dev \
            clang libclang-rt-dev clang-format fonts-dejavu-core bash libedit-dev libsqlite3-dev \
            xvfb x11-apps x11-utils netpbm unixodbc-dev postgresql odbc-postgresql
# The Windows build: MinGW-w64's compilers of the posix thread model, Wine to
# run the tests, Xvfb for the tests that read the native window's pixels back
# from an X display or look for windows there (x11-apps, x11-utils and netpbm
# save a window as a picture), GoogleTest's source to build for Windows.
# SQLite's source comes from Debian's source package (cmake/sqlite-source):
# dpkg-dev unpacks it and applies Debian's patches, and SQLite's own build
# makes its single file with the host's compiler (build-essential) and
# tclsh (tcl).
PACKAGES_WINDOWS := cmake ninja-build g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix wine wine64 xvfb \
            x11-apps x11-utils netpbm googletest nlohmann-json3-dev libcli11-dev binutils clang-format \
            build-essential dpkg-dev tcl
# The native window's pictures are compressed with zlib, built for MinGW.
PACKAGES_WINDOWS += libz-mingw-w64-dev
# The Windows packages: NSIS makes the installer (CPack's NSIS generator),
# 7-Zip and unzip read an installer's and a ZIP's files back for the tests.
PACKAGES_WINDOWS_PACKAGE := nsis p7zip-full unzip
# The Debian package: dpkg-shlibdeps (dpkg-dev) finds its dependencies, file
# tells CPack the programs among its files, lintian and desktop-file-validate
# check it.
PACKAGES_PACKAGE := dpkg-dev file lintian desktop-file-utils
JOBS ?= $(shell nproc)
ARGS ?=
FUZZ_SECONDS ?= 20
CTEST_ARGS ?=

.PHONY: setup setup-windows setup-windows32 setup-package setup-windows-package run test test-debug test-asan \
        test-tsan test-fuzz test-package test-windows test-windows32 windows package windows-package bench fuzz build-% \
        clean

# install(packages): installs those of the packages that are missing.
define install
	@missing=""; for p in $(1); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  export DEBIAN_FRONTEND=noninteractive; \
	  apt-get update -qq </dev/null && apt-get install -y -qq --no-install-recommends $$missing </dev/null; \
	fi
endef

setup:
	$(call install,$(PACKAGES))

setup-windows:
	$(call install,$(PACKAGES_WINDOWS))

setup-windows-package: setup-windows
	$(call install,$(PACKAGES_WINDOWS_PACKAGE))

setup-package: setup
	$(call install,$(PACKAGES_PACKAGE))

# Wine's 32-bit half comes from the i386 architecture, which a machine has only
# once it is added; installing it upgrades the machine's own copies of the
# libraries both halves share to the same versions.
setup-windows32: setup-windows
	@dpkg --print-foreign-architectures | grep -qx i386 || \
	  { dpkg --add-architecture i386 && apt-get update -qq </dev/null; }
	$(call install,wine32:i386)

build-%: setup
	cmake --preset $* >/dev/null
	cmake --build --preset $* -j $(JOBS)

run: build-debug
	./build/debug/bin/tavrix-suite $(ARGS)

# The tests of a preset, with their temporary folder and Qt's runtime folder
# in its build folder (the test presets name them, TMPDIR and XDG_RUNTIME_DIR):
# the temporary folder starts empty, and what a test left in it is listed and
# fails the run (tests/support/check-temp).
define checked_ctest
	rm -rf build/$(1)/tmp && mkdir -p build/$(1)/tmp && mkdir -p -m 700 build/$(1)/qt-runtime
	status=0; ctest --preset $(1) -j $(JOBS) $(CTEST_ARGS) || status=$$?; \
	  tests/support/check-temp build/$(1)/tmp || status=1; exit $$status
endef

test-debug: build-test
	$(call checked_ctest,test)

test-asan: build-asan
	$(call checked_ctest,asan)

test-tsan: build-tsan
	$(call checked_ctest,tsan)

# The fuzz targets run side by side, one process each, so this takes 20 seconds
# after the build whatever their number.
test-fuzz: setup
	JOBS=$(JOBS) ./fuzz/run 20

test: test-debug test-asan test-tsan test-fuzz test-package test-windows

# The Debian package from a Release build of its own; its tests check what it
# holds, run lintian, and install it with apt-get, run it and remove it.
package: setup-package
	cmake --preset package >/dev/null
	cmake --build --preset package -j $(JOBS)
	cd build/package && cpack

test-package: package
	ctest --preset package $(CTEST_ARGS)

# Both Windows builds; the 32-bit one builds its DLLs and programs, not its
# tests (test-windows32 builds those, in build/windows32-test/). Both compile
# SQLite from the one single-file source made from Debian's source package,
# fetched once into build/ (apt's state for it in build/sqlite3.apt/).
SQLITE_SOURCE := build/sqlite3/sqlite3.c

$(SQLITE_SOURCE): | setup-windows
	JOBS=$(JOBS) cmake/sqlite-source build/sqlite3

windows: setup-windows $(SQLITE_SOURCE)
	cmake --preset windows >/dev/null
	cmake --build --preset windows -j $(JOBS)
	cmake --preset windows32 >/dev/null
	cmake --build --preset windows32 -j $(JOBS)

# For each Windows build, from a Release build of its own: the installer and
# the ZIP.
windows-package: setup-windows-package $(SQLITE_SOURCE)
	for preset in windows-package windows32-package; do \
	  cmake --preset $$preset >/dev/null && cmake --build --preset $$preset -j $(JOBS) && \
	  (cd build/$$preset && cpack) || exit 1; \
	done

# Wine's prefix is made once under build/ (a few seconds); its server is
# started before ctest and kept alive between the tests, so that each test
# program starts in tens of milliseconds instead of seconds, and ended after.
# The server's output goes to a file, so that it holds none of the caller's
# pipes open. No display: Wine's null graphics driver; a crash ends the
# program at once instead of starting Wine's debugger. The picture test of the
# native window starts an Xvfb and a Wine server of its own, in a prefix of
# its own with the X11 driver (tests/support/wine-x-run): Wine chooses the
# graphics driver once for the desktop that all programs of a server share.
WINDOWS_DLLS := tavrt tavos tavcl rq40 kvb40 berko wupa zept9 padreno gostu nux tavrix tavdesk
# TMPDIR: where the Wine server keeps its socket (the windows test presets name
# the same folder, so that their programs find this server), in the build
# folder rather than the system's temporary folder.
WINE_ENV := WINEPREFIX=$(CURDIR)/build/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" \
            TMPDIR=$(CURDIR)/build/wine-tmp
WINE64 := /usr/lib/wine/wine64
# A prefix made while only the 64-bit half of Wine was installed has no
# 32-bit system folder and runs no 32-bit program: it is made again once the
# 32-bit half is there.
define wine_session
	@mkdir -p build/wine-tmp
	@if [ ! -f build/wine/.made ] || \
	    { [ -x /usr/lib/wine/wine ] && [ ! -f build/wine/drive_c/windows/syswow64/kernel32.dll ]; }; then \
	  mkdir -p build && rm -rf build/wine && \
	  $(WINE_ENV) $(WINE64) wineboot -i </dev/null >build/wine-made.log 2>&1 && \
	  $(WINE_ENV) $(WINE64) reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f </dev/null >>build/wine-made.log 2>&1 && \
	  $(WINE_ENV) $(WINE64) reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger /d '' /f \
	    </dev/null >>build/wine-made.log 2>&1 && \
	  $(WINE_ENV) wineserver -w && touch build/wine/.made; \
	fi
	$(WINE_ENV) wineserver -p60 </dev/null >build/wineserver.log 2>&1 || true
	status=0; $(1) || status=$$?; $(WINE_ENV) wineserver -k </dev/null >/dev/null 2>&1; exit $$status
endef

# The packages' install test makes a prefix and a Wine server of its own, in
# which it installs and uninstalls: after the shared session. Without a
# 32-bit Wine the 32-bit installer's is skipped (test-windows32 runs it).
test-windows: windows windows-package build-test
	cmake -DOBJDUMP=i686-w64-mingw32-objdump -DMODULE=build/windows32/bin/tavrix.dll "-DEXPECT=INIT|KILL|TreeApp" \
	  -P tests/support/CheckModuleExports.cmake
	cmake -DNM=i686-w64-mingw32-nm -DOBJDUMP=i686-w64-mingw32-objdump \
	  "-DLIBRARIES=$(subst $(eval) ,|,$(foreach d,$(WINDOWS_DLLS),build/windows32/bin/$(d).dll))" \
	  -DBINARIES=build/windows32/bin -P tests/support/CheckAutoImports.cmake
	$(call wine_session,ctest --preset windows -j $(JOBS) $(CTEST_ARGS))
	ctest --preset windows-package $(CTEST_ARGS)
	ctest --preset windows32-package $(CTEST_ARGS)

test-windows32: setup-windows32 $(SQLITE_SOURCE) windows-package
	cmake --preset windows32-test >/dev/null
	cmake --build --preset windows32-test -j $(JOBS)
	$(call wine_session,ctest --preset windows32-test -j $(JOBS) $(CTEST_ARGS))
	ctest --preset windows32-package $(CTEST_ARGS)

bench: build-release
	./build/release/bin/tavrix-bench

fuzz: setup
	JOBS=$(JOBS) ./fuzz/run $(FUZZ_SECONDS)

clean:
	rm -rf build
