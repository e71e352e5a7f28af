# Thin wrapper over CMake. `make run` and `make test` install what is missing first.
BUILD_DIR ?= build
SANITIZE_BUILD_DIR ?= build-sanitize
JOBS ?= $(shell nproc)

.PHONY: deps configure build run test test-sanitize bench fuzz clean

deps:
	bash scripts/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD_DIR) -G Ninja

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

# Only the program and its camera raw decoder: the suites and benchmarks are
# built by `make test` and `make bench`, so the first start does not wait for them.
run: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target velmor velmor-raw
	$(BUILD_DIR)/app/velmor

test: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target velmor_test_programs
	bash scripts/install-npm-peers.sh $(BUILD_DIR) || echo "npm peers not installed; their tests skip"
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# The suite built with AddressSanitizer and UndefinedBehaviorSanitizer, in its own
# folder; any report fails the test that caused it. Leak checking stays off: the
# toolkit keeps process-wide caches (fonts, image plugins) until the process ends.
test-sanitize: deps
	cmake -S . -B $(SANITIZE_BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DVELMOR_SANITIZE=ON -DVELMOR_BUILD_BENCHMARKS=OFF
	cmake --build $(SANITIZE_BUILD_DIR) -j $(JOBS) --target velmor_test_programs
	bash scripts/install-npm-peers.sh $(SANITIZE_BUILD_DIR) || echo "npm peers not installed; their tests skip"
	cd $(SANITIZE_BUILD_DIR) && QT_QPA_PLATFORM=offscreen \
	  ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure -j $(JOBS)

bench: build
	for b in $(BUILD_DIR)/bench/velmor_*_bench; do $$b; done

fuzz: deps
	bash scripts/fuzz.sh

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_BUILD_DIR)
