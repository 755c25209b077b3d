# Set-up, build and run on a fresh Debian machine as root.
#   make run    build and start the suite (desktop window where a display answers,
#               text console otherwise); extra options go in ARGS="...", and the
#               console's commands may come on standard input
#   make test   the whole test suite: Debug, ASan+UBSan and TSan builds, and every
#               fuzz target for 20 seconds; warnings are errors in these builds
#               (the test presets), never in the one `make run` builds
#   make bench  the benchmarks in a Release build
#   make fuzz   every fuzz target for FUZZ_SECONDS seconds each

# Debian's names without a compiler's version where Debian has them (clang,
# libclang-rt-dev, clang-format follow the release's default compiler), so that
# the set-up outlives the release. libxcb1-dev: the suite asks the X server
# whether it answers before Qt starts; bash: the tests start the suite as a
# shell does (`--profile <(...)`).
PACKAGES := build-essential cmake ninja-build pkg-config libgtest-dev libgmock-dev \
            libbenchmark-dev qt6-base-dev qt6-base-private-dev libxcb1-dev nlohmann-json3-dev libcli11-dev \
            clang libclang-rt-dev clang-format fonts-dejavu-core bash libedit-dev
JOBS ?= $(shell nproc)
ARGS ?=
FUZZ_SECONDS ?= 20
CTEST_ARGS ?=

.PHONY: setup run test test-debug test-asan test-tsan test-fuzz bench fuzz build-% clean

setup:
	@missing=""; for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  export DEBIAN_FRONTEND=noninteractive; \
	  apt-get update -qq </dev/null && apt-get install -y -qq --no-install-recommends $$missing </dev/null; \
	fi

build-%: setup
	cmake --preset $* >/dev/null
	cmake --build --preset $* -j $(JOBS)

run: build-debug
	./build/debug/bin/tavrix-suite $(ARGS)

test-debug: build-test
	ctest --preset test -j $(JOBS) $(CTEST_ARGS)

test-asan: build-asan
	ctest --preset asan -j $(JOBS) $(CTEST_ARGS)

test-tsan: build-tsan
	ctest --preset tsan -j $(JOBS) $(CTEST_ARGS)

# The fuzz targets run side by side, one process each, so this takes 20 seconds
# after the build whatever their number.
test-fuzz: setup
	JOBS=$(JOBS) ./fuzz/run 20

test: test-debug test-asan test-tsan test-fuzz

bench: build-release
	./build/release/bin/tavrix-bench

fuzz: setup
	JOBS=$(JOBS) ./fuzz/run $(FUZZ_SECONDS)

clean:
	rm -rf build
