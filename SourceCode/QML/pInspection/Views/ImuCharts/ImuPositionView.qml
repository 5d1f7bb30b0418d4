ImuTabView {
    prefix: "p"
}
