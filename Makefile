# make run   - build, then run the quorvel runner on the bundled demo content
# make test  - install dependencies, build, run the shape checks and every test; then again
#              under ASan + UBSan
# make bench - build and run the benchmarks
# make fuzz  - build the fuzz targets (clang) and run each for FUZZ_SECONDS
# The builds are the presets of CMakePresets.json; warnings are errors here, as in CI
# (WERROR=OFF turns that off).
JOBS ?= $(shell nproc)
WERROR ?= ON
CONFIGURE = cmake --preset $(1) -DQUORVEL_WARNINGS_AS_ERRORS=$(WERROR) >/dev/null
FUZZ_FLAGS ?= -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
FUZZ_SECONDS ?= 180

.PHONY: deps build build-asan build-bench build-fuzz run check test test-normal test-asan test-fuzz fuzz bench format

deps:
	@scripts/install-deps.sh

build: deps
	@$(call CONFIGURE,default)
	@cmake --build --preset default -j $(JOBS)

build-asan: deps
	@$(call CONFIGURE,asan)
	@cmake --build --preset asan -j $(JOBS)

build-bench: deps
	@$(call CONFIGURE,bench)
	@cmake --build --preset bench -j $(JOBS)

build-fuzz: deps
	@CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz $(FUZZ_FLAGS) -DQUORVEL_FUZZ=ON >/dev/null
	@cmake --build build-fuzz -j $(JOBS) --target fuzz_targets

run: build
	./build/app/quorvel run content/demo

# Each test executable also runs whole, as one process: tests must not lean on running alone.
WHOLE = for t in $(1)/tests/*_tests; do echo "== $$t, as one process"; $$t --gtest_brief=1 || exit 1; done

test-normal: build
	ctest --preset default -j $(JOBS)
	@$(call WHOLE,build)

test-asan: build-asan
	ctest --preset asan -j $(JOBS)
	@export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1; \
	  $(call WHOLE,build-asan)

# The shape of the code: the layer rule and the formatting.
check:
	@scripts/check-layers.sh
	@scripts/check-format.sh

test-fuzz: build-fuzz
	@scripts/fuzz.sh 30 build-fuzz

fuzz: build-fuzz
	@scripts/fuzz.sh $(FUZZ_SECONDS) build-fuzz

test: check test-normal test-asan test-fuzz

bench: build-bench
	@for b in build-bench/bench/bench_*; do echo "== $$b"; $$b || exit 1; done

format:
	@git ls-files '*.h' '*.cpp' | xargs clang-format -i
