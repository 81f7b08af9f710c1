package haxe.ds;

class IntMap<V> extends boot.ListMap<Int, V> {
	public function copy():IntMap<V> return copyTo(new IntMap<V>());
}
