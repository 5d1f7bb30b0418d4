ImuTabView {
    prefix: "v"
}
