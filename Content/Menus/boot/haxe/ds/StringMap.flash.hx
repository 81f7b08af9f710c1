package haxe.ds;

class StringMap<V> extends boot.ListMap<String, V> {
	public function copy():StringMap<V> return copyTo(new StringMap<V>());
}
