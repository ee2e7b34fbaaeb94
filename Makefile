# make run   - build, then run the quorvel runner on the bundled demo content
# make test  - install dependencies, build, run every test; then again under ASan + UBSan
# make bench - build and run the benchmarks
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: deps build build-asan run test test-normal test-asan bench format

deps:
	@scripts/install-deps.sh

build: deps
	@cmake -S . -B build $(CMAKE_FLAGS) >/dev/null
	@cmake --build build -j $(JOBS)

build-asan: deps
	@cmake -S . -B build-asan $(CMAKE_FLAGS) -DQUORVEL_SANITIZE=ON >/dev/null
	@cmake --build build-asan -j $(JOBS)

run: build
	./build/app/quorvel run content/demo

# Each test executable also runs whole, as one process: tests must not lean on running alone.
WHOLE = for t in $(1)/tests/*_tests; do echo "== $$t, as one process"; $$t --gtest_brief=1 || exit 1; done

test-normal: build
	ctest --test-dir build --output-on-failure -j $(JOBS)
	@$(call WHOLE,build)

test-asan: build-asan
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --test-dir build-asan --output-on-failure -j $(JOBS)
	@export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1; \
	  $(call WHOLE,build-asan)

test: test-normal test-asan

bench: build
	@for b in build/bench/bench_*; do echo "== $$b"; $$b || exit 1; done

format:
	@git ls-files '*.h' '*.cpp' | xargs clang-format -i
