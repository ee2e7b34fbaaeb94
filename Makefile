# make run   - build, then run the quorvel runner on the bundled demo content
# make test  - install dependencies, build, run every test; then again under ASan + UBSan
# make bench - build and run the benchmarks
# make fuzz  - build the fuzz targets (clang) and run each for FUZZ_SECONDS
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
FUZZ_SECONDS ?= 180

.PHONY: deps build build-asan build-fuzz run test test-normal test-asan test-fuzz fuzz bench format

deps:
	@scripts/install-deps.sh

build: deps
	@cmake -S . -B build $(CMAKE_FLAGS) >/dev/null
	@cmake --build build -j $(JOBS)

build-asan: deps
	@cmake -S . -B build-asan $(CMAKE_FLAGS) -DQUORVEL_SANITIZE=ON >/dev/null
	@cmake --build build-asan -j $(JOBS)

build-fuzz: deps
	@CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz $(CMAKE_FLAGS) -DQUORVEL_FUZZ=ON >/dev/null
	@cmake --build build-fuzz -j $(JOBS) --target fuzz_targets

run: build
	./build/app/quorvel run content/demo

test-normal: build
	ctest --test-dir build --output-on-failure -j $(JOBS)

test-asan: build-asan
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --test-dir build-asan --output-on-failure -j $(JOBS)

test-fuzz: build-fuzz
	@scripts/fuzz.sh 30 build-fuzz

test: test-normal test-asan test-fuzz

fuzz: build-fuzz
	@scripts/fuzz.sh $(FUZZ_SECONDS) build-fuzz

bench: build
	@for b in build/bench/bench_*; do echo "== $$b"; $$b || exit 1; done

format:
	@git ls-files '*.h' '*.cpp' | xargs clang-format -i
