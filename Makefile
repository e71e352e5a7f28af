# Thin wrapper over CMake. `make run` and `make test` install what is missing first.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)

.PHONY: deps configure build run test bench fuzz clean

deps:
	bash scripts/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD_DIR) -G Ninja

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	$(BUILD_DIR)/app/velmor

test: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target velmor_test_programs
	bash scripts/install-npm-peers.sh $(BUILD_DIR) || echo "npm peers not installed; their tests skip"
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

bench: build
	for b in $(BUILD_DIR)/bench/velmor_*_bench; do $$b; done

fuzz: deps
	bash scripts/fuzz.sh

clean:
	rm -rf $(BUILD_DIR)
